// The folder of backdrop pictures and their calibrations, one pair per plan and view.
#include "ostrakel/drawing/vizu_backdrop_folder.hpp"

#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/uuid.hpp"

#include <system_error>
#include <vector>

namespace ostrakel {

namespace fs = std::filesystem;

namespace {

// A calibration is a few hundred bytes; the reader refuses far less than this anyway.
constexpr std::uintmax_t maxMetaBytes = 1024 * 1024;

// File names are built from the canonical form only, so that one plan has one set of names
// whatever letter case its identifier arrived in.
std::optional<std::string> canonical(std::string_view planId) {
    const auto id = Uuid::parse(planId);
    if (!id) {
        return std::nullopt;
    }
    return id->lowercaseText();
}

void removeQuietly(const std::optional<fs::path>& path) {
    if (path) {
        std::error_code ec;
        fs::remove(*path, ec);
    }
}

} // namespace

VizuBackdropFolder::VizuBackdropFolder(fs::path directory) : directory_(std::move(directory)) {}

std::optional<fs::path> VizuBackdropFolder::imagePath(std::string_view planId, bool section) const {
    const auto id = canonical(planId);
    if (!id) {
        return std::nullopt;
    }
    return directory_ / VizuBackdropFiles::imageName(*id, section);
}

std::optional<fs::path> VizuBackdropFolder::metaPath(std::string_view planId, bool section) const {
    const auto id = canonical(planId);
    if (!id) {
        return std::nullopt;
    }
    return directory_ / VizuBackdropFiles::metaName(*id, section);
}

void VizuBackdropFolder::ensureFolder() const {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(directory_, ec))) {
        fs::create_directories(directory_, ec);
    }
}

bool VizuBackdropFolder::writeImage(std::string_view planId, bool section,
                                    std::string_view jpegBytes) {
    const auto path = imagePath(planId, section);
    if (!path) {
        return false;
    }
    ensureFolder();
    try {
        AtomicFile::write(*path, jpegBytes);
    } catch (const FileError&) {
        return false;
    }
    clearMeta(planId, section);
    return true;
}

std::optional<std::string> VizuBackdropFolder::readImage(std::string_view planId,
                                                         bool section) const {
    const auto path = imagePath(planId, section);
    if (!path) {
        return std::nullopt;
    }
    try {
        return AtomicFile::read(*path, maxImageBytes);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::optional<VizuBackdropFiles::Meta> VizuBackdropFolder::loadMeta(std::string_view planId,
                                                                    bool section) const {
    const auto path = metaPath(planId, section);
    if (!path) {
        return std::nullopt;
    }
    std::optional<std::string> text;
    try {
        text = AtomicFile::read(*path, maxMetaBytes);
    } catch (const FileError&) {
        return std::nullopt;
    }
    if (!text) {
        return std::nullopt;
    }
    return VizuBackdropFiles::decode(*text);
}

bool VizuBackdropFolder::saveMeta(std::string_view planId, bool section,
                                  const VizuBackdropFiles::Meta& meta) {
    const auto path = metaPath(planId, section);
    if (!path) {
        return false;
    }
    const std::string text = VizuBackdropFiles::encode(meta);
    // The encoder's refusal would otherwise replace a good calibration by one that reads as none.
    if (!VizuBackdropFiles::decode(text)) {
        return false;
    }
    ensureFolder();
    try {
        AtomicFile::write(*path, text);
    } catch (const FileError&) {
        return false;
    }
    return true;
}

void VizuBackdropFolder::clearMeta(std::string_view planId, bool section) {
    removeQuietly(metaPath(planId, section));
}

void VizuBackdropFolder::clear(std::string_view planId, bool section) {
    removeQuietly(imagePath(planId, section));
    clearMeta(planId, section);
}

void VizuBackdropFolder::deleteAll(std::string_view planId) {
    const auto id = canonical(planId);
    if (!id) {
        return;
    }
    std::error_code ec;
    fs::directory_iterator it(directory_, ec);
    if (ec) {
        return;
    }
    std::vector<fs::path> doomed;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            break;
        }
        const std::string name = it->path().filename().string();
        if (VizuBackdropFiles::belongsTo(name, *id)) {
            doomed.push_back(it->path());
        }
    }
    for (const auto& path : doomed) {
        fs::remove(path, ec);
    }
}

void VizuBackdropFolder::deleteEverything() {
    std::error_code ec;
    fs::remove_all(directory_, ec);
}

} // namespace ostrakel
