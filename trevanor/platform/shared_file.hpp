// A file handed over to the desktop's application for its type, limited to the data folder's
// own scans, photos and copies made to be opened.
#pragma once

#include "ostrakel/util/uuid.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace trevanor {

struct SharedFile {
    ostrakel::Uuid id;
    std::filesystem::path url;

    friend bool operator==(const SharedFile&, const SharedFile&) = default;
};

namespace ShareFile {

/// The folders of the data folder that hold scans and photos, and "tmp", where copies made to
/// be opened (an exported card sheet, an unsaved scan) are written.
std::vector<std::filesystem::path> roots(const std::filesystem::path& dataDir);
/// A regular JPEG, PNG or PDF file (by its name) inside one of `roots` once every link on the
/// way is resolved; the folders themselves and anything that cannot be resolved are refused.
bool allowed(const std::filesystem::path& file, const std::vector<std::filesystem::path>& roots);

using Opener = std::function<void(const std::filesystem::path&)>;
/// Opens the file `binding` holds, when it is allowed, and empties the binding at once either
/// way; true when it was handed over. An empty binding does nothing.
bool open(std::optional<SharedFile>& binding, const std::filesystem::path& dataDir,
          const Opener& opener);
/// Hands a file to the desktop's application for its type.
void desktopOpen(const std::filesystem::path& file);

} // namespace ShareFile

} // namespace trevanor
